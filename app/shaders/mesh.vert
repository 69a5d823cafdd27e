#version 330 core
// Meshes: world position, normal for the light, texture coordinates with offset and scale.
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;

uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
uniform vec4 uUvTransform;  // scale xy, offset zw
uniform float uOutline;     // push the surface out along its normals (outline pass)

out vec3 vNormal;
out vec2 vUv;

void main() {
  vNormal = normalize(uNormalMatrix * aNormal);
  vec2 uv = aUv * uUvTransform.xy + uUvTransform.zw;
  vUv = vec2(uv.x, 1.0 - uv.y);  // textures are stored top row first
  vec4 world = uModel * vec4(aPosition, 1.0);
  world.xyz += vNormal * uOutline;
  gl_Position = uViewProjection * world;
}
